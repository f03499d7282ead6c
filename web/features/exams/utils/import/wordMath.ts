/**
 * Word equations (Office Math markup inside document.xml) as LaTeX for the inline-math markup and
 * as plain text for the places that take text only. The markup is read with a small tag reader of
 * its own: equations are short, and only element names, the m:val attribute and text matter.
 */

export interface FormulaElement {
  name: string;
  /** The element's m:val attribute, entity-decoded. */
  val: string | null;
  children: FormulaNode[];
}

export type FormulaNode = FormulaElement | string;

const ENTITIES: Readonly<Record<string, string>> = { amp: '&', lt: '<', gt: '>', quot: '"', apos: "'" };

/** Numeric references and the five XML entities decoded; anything else stays as written. */
export function decodeXmlText(text: string): string {
  return text.replace(/&(?:#[xX]([0-9a-fA-F]{1,6})|#(\d{1,7})|(amp|lt|gt|quot|apos));/g, (whole, hex, dec, name) => {
    if (name !== undefined) return ENTITIES[name];
    const code = hex !== undefined ? parseInt(hex, 16) : parseInt(dec, 10);
    return code <= 0x10ffff ? String.fromCodePoint(code) : whole;
  });
}

/** The first attribute `name` in an opening tag's attribute text, or null. */
export function attributeOf(attributes: string, name: string): string | null {
  const escaped = name.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');
  const found = new RegExp(`(?:^|\\s)${escaped}\\s*=\\s*(?:"([^"]*)"|'([^']*)')`).exec(attributes);
  return found ? (found[1] ?? found[2]) : null;
}

const TAG_OR_TEXT = /<(\/?)([A-Za-z_][\w:.-]*)([^<>]*?)(\/?)>|<[^<>]*>|([^<]+)/g;

/** The element tree of an equation's markup; unbalanced closing tags are ignored. */
export function readFormulaTree(xml: string): FormulaElement {
  const root: FormulaElement = { name: '#root', val: null, children: [] };
  const stack: FormulaElement[] = [root];
  for (const m of xml.matchAll(TAG_OR_TEXT)) {
    const top = stack[stack.length - 1];
    if (m[5] !== undefined) {
      top.children.push(decodeXmlText(m[5]));
    } else if (m[2] === undefined) {
      // Comments, declarations and processing instructions carry no formula.
    } else if (m[1] === '/') {
      let open = stack.length - 1;
      while (open > 0 && stack[open].name !== m[2]) open -= 1;
      if (open > 0) stack.length = open;
    } else {
      const val = attributeOf(m[3], 'm:val');
      const element: FormulaElement = { name: m[2], val: val === null ? null : decodeXmlText(val), children: [] };
      top.children.push(element);
      if (m[4] !== '/') stack.push(element);
    }
  }
  return root;
}

const isElement = (node: FormulaNode): node is FormulaElement => typeof node !== 'string';

const child = (element: FormulaElement, name: string): FormulaElement | undefined =>
  element.children.find((c): c is FormulaElement => isElement(c) && c.name === name);

const childrenNamed = (element: FormulaElement, name: string): FormulaElement[] =>
  element.children.filter((c): c is FormulaElement => isElement(c) && c.name === name);

/** The m:val of a property inside a properties element (m:dPr/m:begChr …), or null when absent. */
function property(element: FormulaElement, props: string, name: string): string | null {
  const holder = child(element, props);
  const found = holder && child(holder, name);
  return found ? (found.val ?? null) : null;
}

const textOf = (element: FormulaElement): string => element.children.filter((c) => !isElement(c)).join('');

const PLAIN_SILENT = new Set(['m:dPr', 'm:fPr', 'm:radPr', 'm:deg', 'm:ctrlPr', 'w:rPr', 'm:rPr']);

/** Letters, digits and "." stand alone; anything else goes in parentheses. */
const group = (text: string) => (/^[\p{L}\p{N}.]*$/u.test(text) ? text : `(${text})`);

/** The equation as plain text: "x^2", "(a+b)/2", "√2". */
export function formulaPlainText(node: FormulaNode | undefined): string {
  if (node === undefined || !isElement(node)) return '';
  const of = (name: string) => formulaPlainText(child(node, name));
  switch (node.name) {
    case 'm:t':
      return textOf(node);
    case 'm:f':
      return `${group(of('m:num'))}/${group(of('m:den'))}`;
    case 'm:sSup':
      return `${of('m:e')}^${group(of('m:sup'))}`;
    case 'm:sSub':
      return of('m:e') + of('m:sub');
    case 'm:rad':
      return `√${group(of('m:e'))}`;
    case 'm:d': {
      const open = property(node, 'm:dPr', 'm:begChr') ?? '(';
      const close = property(node, 'm:dPr', 'm:endChr') ?? ')';
      const separator = property(node, 'm:dPr', 'm:sepChr') ?? ',';
      return open + childrenNamed(node, 'm:e').map(formulaPlainText).join(separator) + close;
    }
    default:
      if (PLAIN_SILENT.has(node.name)) return '';
      return node.children.map(formulaPlainText).join('');
  }
}

const SYMBOLS: Readonly<Record<string, string>> = {
  α: '\\alpha ',
  β: '\\beta ',
  γ: '\\gamma ',
  δ: '\\delta ',
  ε: '\\epsilon ',
  θ: '\\theta ',
  λ: '\\lambda ',
  μ: '\\mu ',
  π: '\\pi ',
  ρ: '\\rho ',
  σ: '\\sigma ',
  τ: '\\tau ',
  φ: '\\phi ',
  ω: '\\omega ',
  Δ: '\\Delta ',
  Σ: '\\Sigma ',
  Ω: '\\Omega ',
  Θ: '\\Theta ',
  Π: '\\Pi ',
  '∞': '\\infty ',
  '×': '\\times ',
  '÷': '\\div ',
  '±': '\\pm ',
  '≤': '\\le ',
  '≥': '\\ge ',
  '≠': '\\ne ',
  '≈': '\\approx ',
  '→': '\\to ',
  '←': '\\leftarrow ',
  '⇒': '\\Rightarrow ',
  '∈': '\\in ',
  '∪': '\\cup ',
  '∩': '\\cap ',
  '⊂': '\\subset ',
  '∅': '\\emptyset ',
  '°': '^{\\circ}',
  '·': '\\cdot ',
  '\u2212': '-',
  '∠': '\\angle ',
  '△': '\\triangle ',
  '{': '\\{',
  '}': '\\}',
  '%': '\\%',
  '#': '\\#',
  '&': '\\&',
  $: '\\$',
  _: '\\_',
  '\\': '\\backslash ',
};

const symbols = (text: string) => Array.from(text, (c) => SYMBOLS[c] ?? c).join('');

const DELIMITERS: Readonly<Record<string, string>> = {
  '(': '(',
  ')': ')',
  '[': '[',
  ']': ']',
  '|': '|',
  '{': '\\{',
  '}': '\\}',
  '‖': '\\|',
  '⟨': '\\langle',
  '⟩': '\\rangle',
  '': '.',
};

const delimiter = (c: string) => DELIMITERS[c] ?? symbols(c);

const OPERATORS: Readonly<Record<string, string>> = {
  '∑': '\\sum',
  '∏': '\\prod',
  '∫': '\\int',
  '∬': '\\iint',
  '∮': '\\oint',
  '⋃': '\\bigcup',
  '⋂': '\\bigcap',
};

const NAMED_FUNCTIONS = new Set([
  'sin',
  'cos',
  'tan',
  'cot',
  'sec',
  'csc',
  'log',
  'ln',
  'exp',
  'lim',
  'max',
  'min',
  'det',
]);

const ACCENTS: Readonly<Record<string, string>> = {
  '\u20d7': '\\vec',
  '→': '\\vec',
  '\u0302': '\\hat',
  '^': '\\hat',
  '\u0305': '\\bar',
  '¯': '\\bar',
  '\u0307': '\\dot',
  '\u0303': '\\tilde',
};

const clean = (latex: string) => latex.replace(/\s+/g, ' ').trim();

function latexOf(node: FormulaNode | undefined): string {
  if (node === undefined || !isElement(node)) return '';
  const of = (name: string) => latexOf(child(node, name));
  const braced = (name: string) => `{${clean(of(name))}}`;
  switch (node.name) {
    case 'm:t':
      return symbols(textOf(node));
    case 'm:f':
      return property(node, 'm:fPr', 'm:type') === 'lin'
        ? `${of('m:num')}/${of('m:den')}`
        : `\\frac${braced('m:num')}${braced('m:den')}`;
    case 'm:sSup':
      return `${braced('m:e')}^${braced('m:sup')}`;
    case 'm:sSub':
      return `${braced('m:e')}_${braced('m:sub')}`;
    case 'm:sSubSup':
      return `${braced('m:e')}_${braced('m:sub')}^${braced('m:sup')}`;
    case 'm:sPre':
      return `{}_${braced('m:sub')}^${braced('m:sup')}${braced('m:e')}`;
    case 'm:rad': {
      const degree = clean(of('m:deg'));
      const hidden = property(node, 'm:radPr', 'm:degHide');
      return degree !== '' && hidden !== '1' && hidden !== 'on'
        ? `\\sqrt[${degree}]${braced('m:e')}`
        : `\\sqrt${braced('m:e')}`;
    }
    case 'm:d': {
      const open = property(node, 'm:dPr', 'm:begChr') ?? '(';
      const close = property(node, 'm:dPr', 'm:endChr') ?? ')';
      const separator = symbols(property(node, 'm:dPr', 'm:sepChr') ?? ',');
      const parts = childrenNamed(node, 'm:e').map(latexOf).join(separator);
      return `\\left${delimiter(open)}${parts}\\right${delimiter(close)}`;
    }
    case 'm:m': {
      const rows = childrenNamed(node, 'm:mr').map((row) => childrenNamed(row, 'm:e').map(latexOf).join(' & '));
      return `\\begin{matrix}${rows.join(' \\\\ ')}\\end{matrix}`;
    }
    case 'm:eqArr':
      return `\\begin{matrix}${childrenNamed(node, 'm:e').map(latexOf).join(' \\\\ ')}\\end{matrix}`;
    case 'm:nary': {
      const operator = property(node, 'm:naryPr', 'm:chr') ?? '∫';
      const lower = clean(of('m:sub'));
      const upper = clean(of('m:sup'));
      return (
        (OPERATORS[operator] ?? symbols(operator)) +
        (lower !== '' ? `_{${lower}}` : '') +
        (upper !== '' ? `^{${upper}}` : '') +
        braced('m:e')
      );
    }
    case 'm:func': {
      const name = clean(of('m:fName'));
      return (NAMED_FUNCTIONS.has(name) ? `\\${name}` : name) + braced('m:e');
    }
    case 'm:limLow':
      return `${of('m:e')}_${braced('m:lim')}`;
    case 'm:limUpp':
      return `${of('m:e')}^${braced('m:lim')}`;
    case 'm:acc':
      return (ACCENTS[property(node, 'm:accPr', 'm:chr') ?? '\u0302'] ?? '\\hat') + braced('m:e');
    case 'm:bar':
      return (property(node, 'm:barPr', 'm:pos') === 'bot' ? '\\underline' : '\\overline') + braced('m:e');
    default:
      if (node.name.endsWith('Pr') || node.name === 'm:ctrlPr') return '';
      return node.children.map(latexOf).join('');
  }
}

/** The equation as LaTeX: "{x}^{2}", "\frac{a+b}{2}". */
export function formulaLatex(node: FormulaNode): string {
  return clean(latexOf(node));
}

const PLAIN_RUN_ELEMENTS = new Set([
  'm:oMath',
  'm:oMathPara',
  'm:oMathParaPr',
  'm:r',
  'm:t',
  'm:rPr',
  'w:rPr',
  'm:ctrlPr',
]);

/** Whether the equation is more than plain runs: a fraction, a script, a root … anywhere inside. */
export function hasFormulaStructure(node: FormulaNode): boolean {
  if (!isElement(node)) return false;
  if (node.name !== '#root' && !PLAIN_RUN_ELEMENTS.has(node.name) && !node.name.endsWith('Pr')) return true;
  return node.children.some(hasFormulaStructure);
}
