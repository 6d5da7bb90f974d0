#pragma once
// Entry text is single-byte code page 1252 held as std::string bytes; it turns
// into Qt's strings only where a widget shows or takes it.
#include <QString>
#include <string>
#include <string_view>

QString AnsiToQString(std::string_view text);
// A character that code page 1252 lacks becomes "?".
std::string QStringToAnsi(const QString& text);
