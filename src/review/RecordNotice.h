#pragma once

#include <chrono>
#include <functional>
#include <string>

#include "Conversions.h"

namespace kavlora {

class TFrmRecInfo;

/// Tells the pharmacist that a prescription of `kind` was stored or recorded
/// as deleted. `text` is code page 1254; each "\r" starts a new line.
/// Creates the one notice window on the first call (it then lives until the
/// application object goes), sets its kind and text and shows it without
/// making it modal. A notice while the window still shows changes only the
/// text, the findings and the kind. `findings`, what the self-check found
/// (code page 1254, "\r" between them), show under the text and keep the
/// window open until the pharmacist closes it; a notice without findings
/// leaves such a window as it is. The last step calls the listener, when one is set;
/// whatever the listener throws reaches the caller.
void ShowRecordNotice(PrescriptionKind kind, const std::string& text, const std::string& findings = {});

/// Called with the kind as the last step of every ShowRecordNotice (the list
/// window refreshes its list there). An empty function removes it. Returns
/// the listener it replaces.
using RecordNoticeListener = std::function<void(PrescriptionKind)>;
RecordNoticeListener SetRecordNoticeListener(RecordNoticeListener listener);

/// The period after which a shown notice hides itself: five seconds. Applies
/// to the notice window now and to one created later; tests shorten it.
inline constexpr std::chrono::milliseconds kRecordNoticePeriod{5000};
void SetRecordNoticePeriod(std::chrono::milliseconds period);

/// The notice window, or nullptr before the first notice.
TFrmRecInfo* RecordNoticeWindow();

/// Destroys the notice window (at the end of the program; tests start afresh
/// with it). The next ShowRecordNotice creates a new one.
void DestroyRecordNotice();

}  // namespace kavlora
