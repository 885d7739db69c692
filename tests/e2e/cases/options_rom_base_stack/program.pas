# Compiled with -B:4000 -S:0300: the code moves to 4000h, and _main loads
# the stack pointer itself. The inline lines record sp and bp.
program origin(port);
var spmain, bpproc: word;
procedure probe(v: word);
begin
  outp(8320, v);
  _asm st bp, bpproc[r0]
end;
begin
  _asm st sp, spmain[r0]
  ; probe(7)
end.
