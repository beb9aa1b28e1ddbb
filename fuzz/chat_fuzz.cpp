// Bot chat sets (Chat.cfg) and responses (Response.cfg).
#include "bots/bot_chat.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<ChatSet> sets;
  LoadChatSets(fuzz::AsFile(data, size, "Data/Chat.cfg"), sets);
  std::vector<ChatResponse> responses;
  LoadResponses("Data/Chat.cfg", responses);
  return 0;
}
