/*
 * Breaks a label into lines for a rectangle, setting it smaller when they don't fit. Lay() splits
 * the text into words once, then wraps them anew at each size from the largest down, since widths
 * and so line breaks change with the size, and stops at the first that fits. All measuring goes
 * through the caller's TextMetrics.
 */
#include "platform/ui/TextLayout.h"

#include <algorithm>
#include <cmath>

namespace cp {

namespace {

// The label's own line breaks split it into paragraphs; spaces split a paragraph into words.
std::vector<std::vector<std::string>> Paragraphs(const std::string& text) {
  // One paragraph exists from the start, so empty text still yields one blank line.
  std::vector<std::vector<std::string>> out(1);
  std::string word;
  auto endWord = [&] {
    if (!word.empty()) out.back().push_back(word);
    word.clear();
  };
  for (char c : text) {
    if (c == '\n') {
      endWord();
      out.emplace_back();
    } else if (c == ' ' || c == '\t' || c == '\r') {
      endWord();
    } else {
      word += c;
    }
  }
  endWord();
  return out;
}

// Fills lines word by word; a word wider than the rectangle gets a line of its own.
TextLines Wrap(const std::vector<std::vector<std::string>>& paragraphs, const std::string& font,
               int pixelSize, float width, TextMetrics& metrics) {
  TextLines laid;
  laid.pixelSize = pixelSize;
  for (const std::vector<std::string>& words : paragraphs) {
    std::string line;
    int lineWidth = 0;
    for (const std::string& word : words) {
      const std::string longer = line.empty() ? word : line + " " + word;
      // Measures the whole candidate line, spaces included, instead of adding up word widths.
      const int longerWidth = metrics.Width(longer, font, pixelSize);
      if (line.empty() || static_cast<float>(longerWidth) <= width) {
        line = longer;
        lineWidth = longerWidth;
        continue;
      }
      laid.lines.push_back(line);
      laid.width = std::max(laid.width, lineWidth);
      line = word;
      lineWidth = metrics.Width(word, font, pixelSize);
    }
    // An empty paragraph arrives here with an empty line, which keeps the label's blank lines.
    laid.lines.push_back(line);
    laid.width = std::max(laid.width, lineWidth);
  }
  const int count = static_cast<int>(laid.lines.size());
  // Line height counts only between lines: three lines at size 20 with a line height of 24 take 2
  // * 24 + 20 = 68.
  laid.height = (count - 1) * metrics.LineHeight(font, pixelSize) + pixelSize;
  return laid;
}

}  // namespace

int TextLayout::MinimumSize(int pixelSize) {
  // Half is rounded up: 15 gives 7.5, hence 8.
  return std::max(1, static_cast<int>(std::ceil(static_cast<float>(pixelSize) * 0.5f)));
}

TextLines TextLayout::Lay(const std::string& text, const std::string& font, int pixelSize,
                          float width, float height, TextMetrics& metrics) {
  pixelSize = std::max(1, pixelSize);
  const std::vector<std::vector<std::string>> paragraphs = Paragraphs(text);
  const int smallest = MinimumSize(pixelSize);
  TextLines laid;
  for (int size = pixelSize; size >= smallest; --size) {
    laid = Wrap(paragraphs, font, size, width, metrics);
    laid.fits =
        static_cast<float>(laid.width) <= width && static_cast<float>(laid.height) <= height;
    if (laid.fits) return laid;
  }
  // No size fitted: this is the layout at the smallest one, with fits false.
  return laid;
}

std::string TextLayout::Joined(const TextLines& laid) {
  std::string out;
  for (size_t i = 0; i < laid.lines.size(); ++i) {
    if (i > 0) out += '\n';
    out += laid.lines[i];
  }
  return out;
}

}  // namespace cp
