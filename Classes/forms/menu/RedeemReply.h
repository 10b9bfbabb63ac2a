// The game server's reply to a redeem code ("/api/redcode/authRedCode"): a JSON object whose optional
// integer "status" is 200 for an accepted code, with an array "data" of goods, each an object with
// the strings "goods_id" and "goods_num" holding whole decimal numbers.
//
//   std::vector<orv::Goods> goods;
//   if (redeem::parseReply(body, &goods)) ...   // accepted; goods may be empty
//
// Pure code, no nodes: the redeem-code form and its fuzz target share it.
#pragma once

#include <string_view>
#include <vector>

#include "player/Goods.h"

namespace redeem {

inline constexpr int kAcceptedStatus = 200;

// True for an accepted reply: a JSON object without "status" or with the integer 200, and with an
// array "data". Its usable goods are appended to `goods` in order: elements that are not objects,
// lack one of the two strings or hold anything but an item 0..6 with a count of 1..1,000,000 are
// skipped. A refused reply appends nothing.
bool parseReply(std::string_view body, std::vector<orv::Goods>* goods);

}  // namespace redeem
