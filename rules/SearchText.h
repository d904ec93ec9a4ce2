#pragma once

#include <QString>
#include <QStringView>

#include <string>
#include <string_view>

// Finding an entry again by a word of its remarks or its category: letter case and the marks
// over letters do not count, and ß counts as ss, as in a German word list ("Über", "über" and
// "uber" are the same word; "ueber" is another one).
namespace SearchText {

// The text as it is compared: case folded, ä ö ü and every other marked Latin letter as its
// plain letter, ß as ss.
QString folded(QStringView text);

// True when the folded needle occurs in the folded text; an empty needle occurs everywhere.
bool contains(QStringView text, QStringView needle);

// The folded form of UTF-8 text into out; plain ASCII, which most remarks are, is folded in
// place.
void foldUtf8(std::string_view text, std::string &out);

} // namespace SearchText
