// Registration of the app shell's components: the saved record's controller and the settings.
#pragma once

namespace game {

/// Registers "SavedDataController" and "AppSettings" by the names scenes use. Safe to call
/// more than once.
void RegisterGameAppTypes();

}  // namespace game
