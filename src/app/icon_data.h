#pragma once
// The window icon: a 32 x 32 RGBA PNG as Base64 text (a blue album whose cover holds a
// white-framed landscape under a grey band of page edges).
extern const char* const icon_data;
