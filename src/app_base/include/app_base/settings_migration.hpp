#pragma once

class QSettings;

namespace velmora {

// The organisation under which the program keeps its settings:
// ~/.config/Velmora/Velmora.conf on Linux.
inline constexpr char kSettingsOrganisation[] = "Velmora";
// The organisation under which versions before it kept them.
inline constexpr char kOldSettingsOrganisation[] = "Local AppWizard-Generated Applications";

// Copies every setting of `old` that `current` does not have yet into
// `current`, once: `current` remembers that it did, so settings the user
// removes later do not come back. Nobody loses a window layout or a list of
// recent files by the move. Without old settings it writes nothing.
void MigrateSettings(QSettings& current, const QSettings& old);
// The same between the program's own two locations, for the application
// name already set.
void MigrateOldSettings();

} // namespace velmora
