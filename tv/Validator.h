// Validators check what the user types into an input line. TFilterValidator lets through only
// the characters of its set; TRangeValidator takes whole numbers within bounds.
#pragma once

#include <string>

namespace tv {

class TValidator {
 public:
  virtual ~TValidator() = default;
  // May the input line show `text` while the user types? (text is UTF-8)
  virtual bool IsValidInput(const std::string& text) const { (void)text; return true; }
  // Is `text` acceptable as the final value?
  virtual bool IsValid(const std::string& text) const { (void)text; return true; }
  // Called when the final value is rejected (a beep by default).
  virtual void Error() const;
};

class TFilterValidator : public TValidator {
 public:
  // `valid` lists the allowed characters (UTF-8).
  explicit TFilterValidator(std::string valid);
  bool IsValidInput(const std::string& text) const override;
  bool IsValid(const std::string& text) const override { return IsValidInput(text); }

 private:
  std::u32string valid_;
};

class TRangeValidator : public TFilterValidator {
 public:
  TRangeValidator(long min, long max);
  bool IsValid(const std::string& text) const override;
  long Min, Max;
};

}  // namespace tv
