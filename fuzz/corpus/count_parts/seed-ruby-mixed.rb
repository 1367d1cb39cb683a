class# frozen_string_literal: true
class Greeter
  def hi = puts('hi') # comment
=begin
block comment
=end
end