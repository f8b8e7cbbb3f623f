#pragma once
// Scene: a set of root objects loaded together. The world always holds one persistent scene
// ("DontDestroyOnLoad") whose objects survive every single-mode load.

#include "platform/core/Event.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;

class Scene {
 public:
  const std::string& name() const { return name_; }
  int handle() const { return handle_; }
  bool isLoaded() const { return loaded_; }
  const std::vector<std::unique_ptr<GameObject>>& rootObjects() const { return roots_; }
  size_t rootCount() const { return roots_.size(); }

 private:
  friend class World;
  friend class GameObject;
  friend class SceneManager;
  Scene(std::string name, int handle) : name_(std::move(name)), handle_(handle) {}

  std::string name_;
  int handle_;
  bool loaded_ = true;
  std::vector<std::unique_ptr<GameObject>> roots_;
};

enum class LoadSceneMode { Single, Additive };

// The progress of a scene load or unload; done in a later frame.
class AsyncOperation {
 public:
  bool isDone() const { return done_; }
  float progress() const { return done_ ? 1.0f : 0.0f; }
  // True when the scene was not known (a log line says which).
  bool failed() const { return failed_; }
  Event<AsyncOperation&> completed;

 private:
  friend class World;
  bool done_ = false;
  bool failed_ = false;
};
using AsyncOperationPtr = std::shared_ptr<AsyncOperation>;

}  // namespace engine
