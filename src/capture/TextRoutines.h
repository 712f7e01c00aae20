#pragma once

#include <string>

#include "LineBuffer.h"

namespace kavlora {

/// Text without leading and trailing bytes of code 32 or less.
std::string TrimBlanks(const std::string& text);

/// `text` as a column `width` characters wide takes it: cut to `width` (when
/// > 0), then trimmed.
std::string CutToColumn(const std::string& text, int width);

/// A value cut out of the page text as a person reads it on the page: tags
/// and comments dropped, the page text's entities ("&amp;" "&lt;" "&gt;"
/// "&quot;" and "&nbsp;", a blank) decoded, tab and form feed read as a blank.
/// An entity or tag cut off by the end of the value is dropped.
std::string ReadableText(const std::string& pageValue);

/// True when marker occurs in pageText (exact bytes); an empty marker gives false.
bool PageContains(const std::string& marker, const std::string& pageText);

/// The part of `line` after the first startMarker, cut before the first
/// endMarker (when given and found), then to maxLength (when > 0), then
/// trimmed. Empty when startMarker does not occur.
std::string CellText(const std::string& line, const std::string& startMarker,
                     const std::string& endMarker, int maxLength);

/// The value standing lineOffset lines below the first line of `memo` that
/// begins with `heading`: from there on each line loses one leading `prefix`
/// and the first endMarker, and lines are joined until the one that held the
/// end marker; then cut to maxLength (when > 0) and trimmed.
std::string HeadingValue(const LineBuffer& memo, const std::string& heading,
                         const std::string& prefix, const std::string& endMarker, int lineOffset,
                         int maxLength);

/// Replaces `target` with the lines of `source` from the first line that
/// begins with startMarker through the next line that begins with endMarker
/// (or the end of `source`).
void CopyLineBlock(const LineBuffer& source, LineBuffer& target, const std::string& startMarker,
                   const std::string& endMarker);

/// Deletes the first `count` lines of `memo`.
void DropFirstLines(LineBuffer& memo, int count);

/// The trimmed text after the first blank of the trimmed value, or the
/// trimmed value when it holds no blank.
std::string TextAfterFirstBlank(const std::string& value);

bool StartsWith(const std::string& text, const std::string& prefix);
bool EndsWith(const std::string& text, const std::string& suffix);

}  // namespace kavlora
