/*
 * Reads the program name from the profile, hands it to the launcher and turns the error number
 * that comes back into a message box or a silent false.
 */
#include "kvo/core/util/on_screen_keyboard.h"

#include <cstring>
#include <string>

#include "kvo/core/util/user_prompt.h"
#include "platform/process/program_launcher.h"
#include "platform/profile/profile_store.h"

bool OpenOnScreenKeyboard(bool tell_failure) {
    const std::string program =
        kvo::profile::AppProfile().GetString("Settings", "OnScreenKeyboard", "onboard");
    // An empty setting is treated as ENOENT without calling the launcher.
    const int error =
        program.empty() ? ENOENT : kvo::process::Launcher().Start(program, {}, [](int) {});
    if (error == 0) return true;
    if (!tell_failure) return false;
    AskUser("The on-screen keyboard \"" + program +
                "\" could not be started: " + std::strerror(error) +
                ".\n\nName the keyboard program in the setting \"OnScreenKeyboard\" of "
                "\"Settings\".",
            "On-Screen Keyboard");
    return false;
}
