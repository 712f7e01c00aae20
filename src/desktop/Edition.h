#pragma once

#include <QSettings>

namespace kavlora {

/// The program runs as itself or as its demo. The demo keeps apart all the
/// program keeps for its user: its data and cache folders (the browser's
/// profile, the capture journal) and its user settings; and every window of
/// it says it is the demo.
enum class Edition { Program, Demo };

/// The edition the environment asks for: the demo when KAVLORA_DEMO is set
/// and not empty, as kavlora-demo sets it.
Edition EditionAsked();

/// Makes `edition` the running one and names the application after it:
/// "Kavlora", or "Kavlora Deneme", which names the data and cache folders
/// QStandardPaths gives (~/.local/share/Kavlora Deneme, ~/.cache/Kavlora
/// Deneme). The demo's name is also the display name, which Qt appends to
/// the caption of every window ("SSK Reçetesi — Kavlora Deneme"); the
/// program's captions stay exactly as its windows set them.
void NameApplication(Edition edition);

/// The user settings of the running edition (the program until
/// NameApplication says otherwise): ~/.config/Kavlora/Kavlora.conf, the
/// demo's ~/.config/Kavlora Deneme/Kavlora Deneme.conf.
QSettings UserSettings();

}  // namespace kavlora
