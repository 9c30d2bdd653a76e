#pragma once
// Where a box stands in a picture and how text lines up in it: the photo tree reads them from
// folder and file names, the signboard is drawn by them.

enum class Corner { none, top_left, bottom_left, top_right, bottom_right };
enum class Align { centre, left, right };
enum class VAlign { top, middle, bottom };
