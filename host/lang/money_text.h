#pragma once
// The host's money-text service: amounts written out for bills and receipts.

#include <string>

#include "platform/text/currency.h"

namespace qm::host {

// The amount rounded to the fen (halves away from zero), then written in
// - mode 1: Arabic digits with two decimals, "-" before a negative amount ("1234.50");
// - mode 2: capital Chinese numerals as financial documents write them
//   ("壹仟贰佰叁拾肆元伍角陆分", "壹佰元整", "负伍角"). One 零 stands for each run of zeros
//   between two written digits, also across 元 ("壹拾元零伍分", "壹仟陆佰捌拾元零叁角贰分");
//   the tens digit is always written ("壹拾万元整"); 整 follows 元 only.
// An amount that rounds to zero is written without a sign. Other modes raise qm::Error.
std::string FormatMoneyText(int mode, Currency value);

}  // namespace qm::host
