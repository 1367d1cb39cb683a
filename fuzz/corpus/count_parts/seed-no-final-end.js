class// JavaScript without a final line end
const s = `template ${1 + 2}`;
/* block */ let x = /re/g;