#pragma once
// Percentages of the progress texts, and the texts of a run the user stopped.
#include <cstddef>
#include <string>

// i / n * 100 with one decimal ("33.3", "100.0").
std::string one_decimal_percent(std::size_t i, std::size_t n);
// i / n * 100 in double, in that order, cut to a whole number (29 of 100 gives 28).
long long whole_percent(std::size_t i, std::size_t n);

inline constexpr const char* interrupted_text = "[中断] ユーザーによって処理が中断されました。";
// interrupted_text with where the run stopped: "(i/n 件目で停止しました。)".
std::string interruption_text(std::size_t i, std::size_t n);
