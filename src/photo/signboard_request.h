#pragma once
// What a signboard says and where it stands; filled by the ledger from the photo tree.
#include <string>

#include "graphics/alignment.h"

struct SignboardRequest {
  Corner corner = Corner::none;
  Align align = Align::centre;
  // Captions of the three rows: title_kouji_mei, title_kousyu_mei, title_koujibasyo.
  std::string caption_kouji_mei = "工事名称";
  std::string caption_kousyu_mei = "工　　種";
  std::string caption_koujibasyo = "工事場所";
  // Raw values; the board removes or replaces ";" and "," itself.
  std::string kouji_mei;       // construction name
  std::string display_kousyu;  // display work type
  std::string kouji_kasyo;     // construction place
  std::string sekounaiyou;     // work content text, signboard form (untrimmed)
};
