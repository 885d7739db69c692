# fault_n_asm_directive: a directive line right after an _asm line is
# skipped like any other.
program asmline(outputs);
begin
  outp(8000, 1);
  _asm 	nop
# a note right after the inline instruction
; outp(8000, 2)
end.
