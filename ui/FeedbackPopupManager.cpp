/*
 * Runs a feedback form whose text is appended to a local file; nothing here sends it over a
 * network. Build assembles the widgets, Awake publishes the instance and wires the buttons, and
 * Show resets the form for each opening. Sending stores the text first and then closes the popup,
 * with isSendingFeedback blocking both buttons until the closing animation reports back.
 */
#include "ui/FeedbackPopupManager.h"

#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/PopupAnimation.h"
#include "ui/ScreenControls.h"

#include <glm/vec2.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cassert>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <utility>

namespace Qivo {

namespace {
engine::Ref<FeedbackPopupManager> instance;

// Empty text counts as blank too. The unsigned char parameter matters: std::isspace is undefined
// for negative values, which bytes of UTF-8 text can be where char is signed.
bool IsBlank(const std::string& text) {
  return std::all_of(text.begin(), text.end(),
                     [](unsigned char c) { return std::isspace(c) != 0; });
}
}  // namespace

FeedbackPopupManager* FeedbackPopupManager::Instance() {
  return instance.get();
}

void FeedbackPopupManager::Awake() {
  instance = engine::Ref<FeedbackPopupManager>(this);
  assert(PopupAnimation && "FeedbackPopupManager needs its PopupAnimation");
  WireClick(BtnSend, *this, &FeedbackPopupManager::HandleOnButton_SendClick);
  WireClick(BtnCancel, *this, &FeedbackPopupManager::HandleOnButton_CancelClick);
}

void FeedbackPopupManager::OnDestroy() {
  // A later form may have taken over the instance in its Awake; destroying the older one must not
  // clear it.
  if (instance.get() == this) instance = {};
}

void FeedbackPopupManager::Show() {
  if (PopupAnimation) PopupAnimation->ShowAnimation();
  if (TxtContent) TxtContent->SetText("");
  isSendingFeedback = false;
  SetShown(Spiner, false);
  SetShown(BtnCancel, true);
}

void FeedbackPopupManager::HandleOnButton_SendClick() {
  // During a transition the close would be ignored and the form would hang in "sending".
  if (isSendingFeedback || !PopupAnimation || PopupAnimation->IsAnimating()) return;
  if (!TxtContent || IsBlank(TxtContent->text())) return;
  isSendingFeedback = true;
  SetShown(Spiner, true);
  SetShown(BtnCancel, false);
  // Stored before the close starts, so the record doesn't depend on the animation finishing.
  KeepFeedback(TxtContent->text());
  // The form can be destroyed while the popup closes, so the callback checks this reference before
  // touching it. The Cancel button stays hidden until the next Show.
  const engine::Ref<FeedbackPopupManager> self(this);
  PopupAnimation->HideAnimation([self] {
    if (!self) return;
    self->isSendingFeedback = false;
    SetShown(self->Spiner, false);
  });
}

void FeedbackPopupManager::HandleOnButton_CancelClick() {
  // No animation check is needed here: a close ignored during a transition leaves no sending state
  // behind.
  if (isSendingFeedback || !PopupAnimation) return;
  PopupAnimation->HideAnimation();
}

void FeedbackPopupManager::KeepFeedback(const std::string& text) {
  const std::string& folder = engine::Application::persistentDataPath();
  if (folder.empty()) {
    engine::LogWarning("FeedbackPopupManager", "no data folder: the feedback is not kept");
    return;
  }
  const std::filesystem::path file = std::filesystem::path(folder) / kFeedbackFile;
  // The ordered variant writes the keys in the order they are added: time, version, text.
  nlohmann::ordered_json line;
  line["time"] = engine::LocalDateTimeNow();
  line["version"] = engine::Application::version();
  line["text"] = text;
  std::ofstream out(file, std::ios::binary | std::ios::app);
  // An indent of -1 keeps each record on one line, and line breaks inside the text are escaped, so
  // the file can be read line by line. Invalid UTF-8 is replaced; the default handler would throw.
  out << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
  // Flushing first lets the check below also catch a failure to write buffered data.
  out.flush();
  if (!out) engine::LogWarning("FeedbackPopupManager", "cannot write " + file.string());
}

FeedbackPopupManager& FeedbackPopupManager::Build(engine::GameObject& parent, std::string name) {
  engine::World& world = parent.world();
  world.BeginBatch();
  // The Qivo:: prefix is required: inside this class the plain name means the member
  // PopupAnimation, not the type.
  Qivo::PopupAnimation& popup = Qivo::PopupAnimation::Build(parent, std::move(name));
  engine::GameObject& dialog = popup.popupPanel->gameObject();
  auto* form = popup.gameObject().AddComponent<FeedbackPopupManager>();
  // Awake asserts this reference and wires the two buttons, so these fields have to be filled
  // before it runs; keep their assignments inside the batch.
  form->PopupAnimation = engine::Ref<Qivo::PopupAnimation>(&popup);

  engine::GameObject& box = MakeRect(dialog, "TxtContent", {0.0f, 80.0f}, {700.0f, 260.0f});
  box.AddComponent<engine::Image>();
  auto* field = box.AddComponent<engine::InputField>();
  engine::GameObject& boxText = MakeRect(box, "Text", {0.0f, 0.0f}, {0.0f, 0.0f});
  engine::RectTransform::Of(boxText).StretchToParent();
  field->SetTextComponent(boxText.AddComponent<engine::Text>());
  form->TxtContent = engine::Ref<engine::InputField>(field);

  engine::Button& send = MakeButton(dialog, "BtnSend", {180.0f, -210.0f}, {300.0f, 120.0f});
  form->BtnSend = engine::Ref<engine::Button>(&send);
  engine::GameObject& label = MakeRect(send.gameObject(), "TxtSend", {0.0f, 0.0f}, {0.0f, 0.0f});
  engine::RectTransform::Of(label).StretchToParent();
  label.AddComponent<engine::Text>();
  form->TxtSend = engine::Ref<engine::GameObject>(&label);
  engine::GameObject& spinner = MakeRect(send.gameObject(), "Spiner", {0.0f, 0.0f}, {80.0f, 80.0f});
  spinner.AddComponent<engine::Image>();
  spinner.SetActive(false);
  form->Spiner = engine::Ref<engine::GameObject>(&spinner);
  form->BtnCancel = engine::Ref<engine::Button>(
      &MakeButton(dialog, "BtnCancel", {-180.0f, -210.0f}, {300.0f, 120.0f}));
  world.EndBatch();
  return *form;
}

}  // namespace Qivo
