// The Bidi rule of RFC 5893, applied per label: a label that holds a
// right-to-left character (Bidi class R, AL or AN) must satisfy the rule's
// conditions for an RTL label. Labels without one are left alone, so a
// domain such as "1.<arabic letter>" stays valid. ICU instead holds every
// label of such a domain to the rule, which rejects hosts that browsers
// accept; that is why this check replaces ICU's.
#pragma once

#include <string_view>

namespace url::detail {

// `label` is valid UTF-8 after UTS #46 mapping and normalization.
bool label_satisfies_bidi_rule(std::string_view label);

}  // namespace url::detail
