classprogram Hello;
{ a brace comment }
(* an old-style
   comment *)
begin
  WriteLn('{ no comment }'); // line
end.
