#pragma once
// TextEditKey: the keys a focused input field understands, in terms a window backend can map
// its own key codes to (SDL's backspace, delete, arrows, home, end, return and keypad enter).

namespace engine {

enum class TextEditKey { Backspace, Delete, Left, Right, Home, End, Submit };

}  // namespace engine
