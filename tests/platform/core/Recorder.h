/*
 * Gives tests a readable trace of lifecycle hooks: a Recorder turns each hook it overrides into a
 * label.hook string in a Journal that several recorders may share, which keeps their relative
 * order.
 */
#pragma once
// A test-only component that records its lifecycle calls into a shared journal.

#include "platform/core/World.h"

#include <string>
#include <vector>

namespace test {

struct Journal {
  std::vector<std::string> calls;
  void Add(const std::string& who, const char* what) { calls.push_back(who + "." + what); }
  // Swapping with an empty vector hands over the entries and clears the journal, so each call
  // returns what was added since the previous one.
  std::vector<std::string> Take() {
    std::vector<std::string> out;
    out.swap(calls);
    return out;
  }
};

class Recorder : public engine::Component {
 public:
  Recorder(Journal& journal, std::string label) : journal_(&journal), label_(std::move(label)) {}
  void Awake() override { journal_->Add(label_, "Awake"); }
  void OnEnable() override { journal_->Add(label_, "OnEnable"); }
  void Start() override { journal_->Add(label_, "Start"); }
  void FixedUpdate() override { journal_->Add(label_, "FixedUpdate"); }
  void Update() override { journal_->Add(label_, "Update"); }
  void LateUpdate() override { journal_->Add(label_, "LateUpdate"); }
  void OnDisable() override { journal_->Add(label_, "OnDisable"); }
  void OnDestroy() override { journal_->Add(label_, "OnDestroy"); }

 private:
  // Not owned; the journal must outlive the component, up to and including its OnDestroy.
  Journal* journal_;
  std::string label_;
};

}  // namespace test
