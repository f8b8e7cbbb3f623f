#pragma once
// GpuCache: the backend's copies of meshes or textures, keyed by the resource's id. An entry
// watches its resource through a weak_ptr: a new version asks for a re-upload, and once the
// last owner drops the resource, Sweep frees the copy. Shared by the GL and the null backend so
// their books agree.

#include <cstdint>
#include <memory>
#include <unordered_map>

namespace engine {

template <class Resource, class Handle>
class GpuCache {
 public:
  struct Entry {
    std::weak_ptr<const Resource> source;
    uint32_t version = 0;  // of the uploaded copy; 0 before the first upload
    Handle handle{};
  };

  // The entry for `resource`, made empty when new. Upload when entry.version differs from the
  // resource's version, then set it.
  Entry& Acquire(const std::shared_ptr<const Resource>& resource) {
    auto [it, inserted] = entries_.try_emplace(resource->id());
    if (inserted) it->second.source = resource;
    return it->second;
  }

  // Frees (with `release(handle)`) every copy whose resource is gone; returns how many.
  template <class Release>
  int Sweep(Release&& release) {
    int freed = 0;
    for (auto it = entries_.begin(); it != entries_.end();) {
      if (it->second.source.expired()) {
        release(it->second.handle);
        it = entries_.erase(it);
        ++freed;
      } else {
        ++it;
      }
    }
    return freed;
  }

  template <class Release>
  void Clear(Release&& release) {
    for (auto& [id, entry] : entries_) release(entry.handle);
    entries_.clear();
  }

  int size() const { return static_cast<int>(entries_.size()); }

 private:
  std::unordered_map<uint32_t, Entry> entries_;
};

}  // namespace engine
