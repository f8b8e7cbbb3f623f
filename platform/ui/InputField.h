#pragma once
// InputField: a single-line text box. A click gives it the keyboard focus (there is one focus
// per world, kept by the EventSystem); typed text arrives as UTF-8 through OnTextInput and
// editing keys through OnKey (the window forwards them via EventSystem::ForwardTextInput and
// ForwardKey while WantsTextInput is true). It shows its text in its text component, its
// placeholder graphic while the text is empty, and a blinking caret while focused. A press
// anywhere else, Submit (return) or DeactivateInputField ends the edit and raises onEndEdit.
// characterLimit counts characters (code points); 0 means no limit.

#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/input/TextEditKey.h"
#include "platform/ui/Selectable.h"

#include <glm/vec4.hpp>

#include <string>
#include <string_view>

namespace engine {

class Graphic;
class Image;
class Text;

class InputField : public Selectable {
 public:
  const std::string& text() const { return text_; }
  // Cut to the character limit; the caret goes to the end; onValueChanged when it changed.
  void SetText(std::string text);
  void SetTextWithoutNotify(std::string text);
  int characterLimit() const { return characterLimit_; }
  void SetCharacterLimit(int limit);
  Text* textComponent() const;
  void SetTextComponent(Text* text);
  Graphic* placeholder() const;
  void SetPlaceholder(Graphic* placeholder);
  // In characters from the start.
  size_t caretPosition() const;
  void SetCaretPosition(size_t characters);

  float caretBlinkRate = 0.85f;  // blinks per second
  float caretWidth = 3.0f;       // canvas units
  glm::vec4 caretColor{0.196f, 0.196f, 0.196f, 1.0f};

  bool isFocused() const;
  void ActivateInputField();
  // Ends the edit (onEndEdit with the text) when focused; nothing otherwise.
  void DeactivateInputField();

  // Typed text, inserted at the caret while focused (control characters are dropped).
  void OnTextInput(std::string_view utf8);
  void OnKey(TextEditKey key);

  Event<const std::string&> onValueChanged;
  Event<const std::string&> onEndEdit;

  void OnPointerClick(const PointerEventData& data) override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  void Changed();
  void UpdateLabel();
  void PlaceCaret();

  std::string text_;
  int characterLimit_ = 0;
  size_t caret_ = 0;  // byte index into text_, always at a character start
  Ref<Text> textComponent_;
  Ref<Graphic> placeholder_;
  Ref<Image> caretImage_;
  double blinkStart_ = 0.0;
};

}  // namespace engine
