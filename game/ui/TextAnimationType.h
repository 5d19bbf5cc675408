#pragma once
// How a number text changes: counting from the old value to the new one, or popping (the font
// shrinks to nothing and grows back) to show a new string.
namespace game {

enum class TextAnimationType { Lerp = 0, Scale = 1 };

}  // namespace game
