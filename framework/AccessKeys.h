// Access keys (mnemonics) for the captions of one menu or one box, chosen in
// one place: the catalogue's texts carry no marks, so every menu bar, menu
// and box button gets its keys from here, in every language.
#pragma once
#include <string>

#include "core/QelBasic.h"

// The captions of one set (a menu, a menu bar, a box's buttons), literal
// text, marked as the toolkit reads them: "&" before the access key and
// "&&" for the sign itself. The key is a letter of the caption's own
// alphabet (Latin, Cyrillic, Greek, Arabic...), a letter that starts a word
// preferred, and no two captions of the set share it (case aside) while a
// caption has a free letter; where every letter is taken the caption shares
// the one shared least, which the toolkit cycles through. A caption without
// such a letter (Chinese, Japanese, Korean) gets a Latin key appended,
// "(&Y)", as the desktop's own translations do: the English caption's
// letter where the catalogue holds the caption, otherwise a free one. An
// empty caption gets no key.
TStrArray WithAccessKeys(const TStrArray& ACaptions);

// The literal text of a marked caption: "&" marks removed, "&&" made "&".
std::string WithoutAccessKeys(const std::string& AMarked);
