#pragma once

#include "shell/localisation/LocalisationLangID.h"

#include <string>
#include <string_view>

namespace Brisko::Services::Localisation::TextTranslation
{
// A translation used as a format string, with its arguments: what adapters answer for
// GetFmtTranslationForTerm. A translation that does not format (an unclosed or stray brace, an item
// without a valid index, an index without argument, a format that does not fit its argument) is answered
// raw, with one warning.
std::string FormatTranslation(std::string_view i_translation, const TranslationFmtArgs& i_args);
} // namespace Brisko::Services::Localisation::TextTranslation
