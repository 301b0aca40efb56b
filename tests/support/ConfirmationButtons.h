#pragma once

#include <optional>

#include "shell/controls/ConfirmActionPopup.h"

namespace Lumiva::Testing {

// The buttons of the shell's confirmation popup: confirm answers true, "no" false, cancel
// undetermined.
enum class ConfirmationButton { Confirm, No, Cancel };

// Taps `button` of the confirmation popup shown in the current window, at its centre as a person
// would, then runs the current thread's dispatcher until idle. False, tapping nothing, when no
// confirmation is open there or that button is hidden. The popup's closing animation still runs
// on the dispatcher's clock afterwards; the answer is given before it starts.
bool PressConfirmationButton(ConfirmationButton button);

// What the confirmation open in the current window shows (its visible rows and buttons; a hidden
// one reads empty), none when none is open there.
std::optional<Lumiva::Controls::ConfirmActionPopup::Question> OpenConfirmation();

}  // namespace Lumiva::Testing
