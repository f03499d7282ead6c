/**
 * Splits a script into its statements, without their ";".
 *
 * A ";" inside quotes, inside a comment or inside a trigger body (between
 * BEGIN and END) does not end a statement. Every bare BEGIN and END word
 * counts, so a trigger body must not hold a CASE … END: its END would close
 * the body early.
 *
 * Comments are dropped but leave white space behind, so the words on either
 * side never run together ("a/* x *\/b" must not become "ab").
 */
export function splitSqlStatements(script: string): string[] {
  const statements: string[] = [];
  let buffer = '';
  let depth = 0;
  let i = 0;
  const n = script.length;

  const endStatement = () => {
    const statement = buffer.trim();
    if (statement) statements.push(statement);
    buffer = '';
  };

  while (i < n) {
    const ch = script[i];
    const next = script[i + 1];

    if (ch === '-' && next === '-') {
      const newline = script.indexOf('\n', i + 2);
      if (newline === -1) break;
      buffer += '\n';
      i = newline + 1;
      continue;
    }

    if (ch === '/' && next === '*') {
      const close = script.indexOf('*/', i + 2);
      if (close === -1) break; // an unclosed comment runs to the end of the text
      buffer += ' ';
      i = close + 2;
      continue;
    }

    if (ch === "'" || ch === '"' || ch === '`') {
      let j = i + 1;
      while (j < n) {
        if (script[j] === ch) {
          if (script[j + 1] === ch) {
            j += 2; // a doubled quote is an escaped quote
            continue;
          }
          break;
        }
        j++;
      }
      buffer += script.slice(i, j + 1);
      i = j + 1;
      continue;
    }

    if (isLetter(ch)) {
      let j = i + 1;
      while (j < n && isWordCharacter(script[j])) j++;
      const word = script.slice(i, j);
      const upper = word.toUpperCase();
      if (upper === 'BEGIN') depth++;
      else if (upper === 'END' && depth > 0) depth--;
      buffer += word;
      i = j;
      continue;
    }

    if (ch === ';' && depth === 0) {
      endStatement();
      i++;
      continue;
    }

    buffer += ch;
    i++;
  }

  endStatement();
  return statements;
}

function isLetter(ch: string): boolean {
  return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z');
}

function isWordCharacter(ch: string): boolean {
  return isLetter(ch) || (ch >= '0' && ch <= '9') || ch === '_';
}
