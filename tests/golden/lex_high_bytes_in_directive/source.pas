# café ÿ
program p(a); begin end.