# unit_conversion: ADC counts of a 5 V reference to millivolts (four-byte
# arithmetic), Celsius to Fahrenheit and back, km/h to mph.
# in: 0, 512, 1023
# in: -40, 0, 37, 100
# in: 50, 120
program convert(adc, temps, speeds, results);
var raw: word;
var mv: real;
var c, f: integer;
var kmh: word;
var i: byte;

function millivolts(counts: word): real;
var r: real;
begin
  r := counts;
  millivolts := r * 5000 / 1023
end;

function to_fahrenheit(t: integer): integer;
begin
  to_fahrenheit := t * 9 div 5 + 32
end;

function to_celsius(t: integer): integer;
begin
  to_celsius := (t - 32) * 5 div 9
end;

begin
  i := 0;
  while i < 3 do
  begin
    raw := inpw(8100);
    mv := millivolts(raw);
    outpw(8000, mv);
    i := i + 1
  end;
  i := 0;
  while i < 4 do
  begin
    c := inpw(8100);
    f := to_fahrenheit(c);
    outpw(8002, f);
    outpw(8004, to_celsius(f));
    i := i + 1
  end;
  i := 0;
  while i < 2 do
  begin
    kmh := inpw(8100);
    outpw(8006, kmh * 5 div 8);
    i := i + 1
  end
end.
