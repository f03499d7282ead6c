/** The formula dialog's symbol palettes: what each button shows, is called and inserts. */

export interface PaletteItem {
  glyph: string;
  label: string;
  /** The LaTeX inserted; for a wrapping item, its wrap of "x". */
  tex: string;
  /** For items that go around the selected text. */
  wrap?: (selected: string) => string;
}

export type PaletteTabId = 'structures' | 'matrix' | 'logic' | 'sets' | 'relations' | 'greek' | 'science';

export const PALETTE_TABS: ReadonlyArray<{ id: PaletteTabId; label: string }> = [
  { id: 'structures', label: 'Structures' },
  { id: 'matrix', label: 'Matrix' },
  { id: 'logic', label: 'Logic' },
  { id: 'sets', label: 'Sets' },
  { id: 'relations', label: 'Operators' },
  { id: 'greek', label: 'Greek' },
  { id: 'science', label: 'Science' },
];

const item = (label: string, glyph: string, tex: string): PaletteItem => ({ label, glyph, tex });
const wrapping = (label: string, glyph: string, wrap: (x: string) => string): PaletteItem => ({
  label,
  glyph,
  tex: wrap('x'),
  wrap,
});

const STRUCTURES: PaletteItem[] = [
  wrapping('Fraction', 'a/b', (x) => `\\frac{${x}}{b}`),
  wrapping('Power', 'xⁿ', (x) => `{${x}}^{n}`),
  wrapping('Square', 'x²', (x) => `{${x}}^{2}`),
  wrapping('Subscript', 'xₙ', (x) => `{${x}}_{n}`),
  wrapping('Square root', '√x', (x) => `\\sqrt{${x}}`),
  wrapping('nth root', 'ⁿ√x', (x) => `\\sqrt[n]{${x}}`),
  wrapping('Brackets that grow', '(x)', (x) => `\\left( ${x} \\right)`),
  wrapping('Square brackets', '[x]', (x) => `\\left[ ${x} \\right]`),
  wrapping('Curly brackets', '{x}', (x) => `\\left\\{ ${x} \\right\\}`),
  wrapping('Absolute value', '|x|', (x) => `\\left| ${x} \\right|`),
  item('Sum', 'Σ', '\\sum_{i=1}^{n} '),
  item('Product', 'Π', '\\prod_{i=1}^{n} '),
  item('Definite integral', '∫ᵃᵇ', '\\int_{a}^{b} f(x)\\,dx'),
  item('Integral', '∫', '\\int f(x)\\,dx'),
  item('Double integral', '∬', '\\iint '),
  item('Contour integral', '∮', '\\oint '),
  item('Limit', 'lim', '\\lim_{x \\to 0} '),
  item('Derivative', 'dy/dx', '\\frac{dy}{dx}'),
  item('Second derivative', 'd²y/dx²', '\\frac{d^{2}y}{dx^{2}}'),
  item('Partial', '∂', '\\frac{\\partial f}{\\partial x}'),
  wrapping('Vector', 'x⃗', (x) => `\\vec{${x}}`),
  wrapping('Vector (long)', 'AB⃗', (x) => `\\overrightarrow{${x}}`),
  wrapping('Bar / mean', 'x̄', (x) => `\\bar{${x}}`),
  wrapping('Hat / unit vector', 'x̂', (x) => `\\hat{${x}}`),
  wrapping('Dot', 'ẋ', (x) => `\\dot{${x}}`),
  wrapping('Overline', 'x‾', (x) => `\\overline{${x}}`),
  wrapping('Combination', 'ⁿCᵣ', (x) => `{}^{${x}}C_{r}`),
  wrapping('Permutation', 'ⁿPᵣ', (x) => `{}^{${x}}P_{r}`),
  item('Binomial', '(ⁿᵣ)', '\\binom{n}{r}'),
  item('Logarithm', 'log', '\\log_{10} '),
  item('Natural log', 'ln', '\\ln '),
  item('Sine', 'sin', '\\sin '),
  item('Cosine', 'cos', '\\cos '),
  item('Tangent', 'tan', '\\tan '),
  item('Inverse sine', 'sin⁻¹', '\\sin^{-1} '),
  item('Degrees', 'x°', '^{\\circ}'),
];

const LOGIC: PaletteItem[] = [
  item('And', '∧', '\\land '),
  item('Or', '∨', '\\lor '),
  item('Not', '¬', '\\neg '),
  item('Not (tilde)', '~', '\\sim '),
  item('Implies', '→', '\\rightarrow '),
  item('If and only if', '↔', '\\leftrightarrow '),
  item('Implies (double)', '⇒', '\\Rightarrow '),
  item('Equivalent', '⇔', '\\Leftrightarrow '),
  item('Exclusive or', '⊕', '\\oplus '),
  item('For all', '∀', '\\forall '),
  item('There exists', '∃', '\\exists '),
  item('There is no', '∄', '\\nexists '),
  item('True', '⊤', '\\top '),
  item('False', '⊥', '\\bot '),
  item('Equivalent to', '≡', '\\equiv '),
  item('Therefore', '∴', '\\therefore '),
  item('Because', '∵', '\\because '),
  item('Proves', '⊢', '\\vdash '),
  item('Entails', '⊨', '\\models '),
  wrapping('Complement (bar)', 'p̄', (x) => `\\overline{${x}}`),
];

const SETS: PaletteItem[] = [
  item('Element of', '∈', '\\in '),
  item('Not an element of', '∉', '\\notin '),
  item('Proper subset', '⊂', '\\subset '),
  item('Subset', '⊆', '\\subseteq '),
  item('Not a subset', '⊄', '\\not\\subset '),
  item('Superset', '⊃', '\\supset '),
  item('Superset or equal', '⊇', '\\supseteq '),
  item('Union', '∪', '\\cup '),
  item('Intersection', '∩', '\\cap '),
  item('Empty set', '∅', '\\emptyset '),
  item('Complement', 'A′', '^{\\prime}'),
  item('Set difference', '∖', '\\setminus '),
  item('Universal set', 'ξ', '\\xi '),
  item('Natural numbers', 'ℕ', '\\mathbb{N}'),
  item('Integers', 'ℤ', '\\mathbb{Z}'),
  item('Rationals', 'ℚ', '\\mathbb{Q}'),
  item('Real numbers', 'ℝ', '\\mathbb{R}'),
  item('Complex numbers', 'ℂ', '\\mathbb{C}'),
  item('Set builder', '{ | }', '\\{\\, x \\mid x > 0 \\,\\}'),
  item('Number of elements', 'n( )', 'n(A)'),
];

const RELATIONS: PaletteItem[] = [
  item('Plus or minus', '±', '\\pm '),
  item('Minus or plus', '∓', '\\mp '),
  item('Times', '×', '\\times '),
  item('Divide', '÷', '\\div '),
  item('Dot', '·', '\\cdot '),
  item('Composition', '∘', '\\circ '),
  item('Less or equal', '≤', '\\leq '),
  item('Greater or equal', '≥', '\\geq '),
  item('Not equal', '≠', '\\neq '),
  item('Approximately', '≈', '\\approx '),
  item('Congruent', '≅', '\\cong '),
  item('Similar', '∼', '\\sim '),
  item('Proportional', '∝', '\\propto '),
  item('Much less', '≪', '\\ll '),
  item('Much greater', '≫', '\\gg '),
  item('Infinity', '∞', '\\infty '),
  item('Angle', '∠', '\\angle '),
  item('Perpendicular', '⊥', '\\perp '),
  item('Parallel', '∥', '\\parallel '),
  item('Triangle', '△', '\\triangle '),
  item('Degree', '°', '^{\\circ}'),
  item('Prime', '′', '^{\\prime}'),
  item('Percent', '%', '\\% '),
  item('Dots', '…', '\\ldots '),
  item('Centre dots', '⋯', '\\cdots '),
  item('Arrow', '→', '\\to '),
  item('Left arrow', '←', '\\leftarrow '),
  item('Maps to', '↦', '\\mapsto '),
  item('Up', '↑', '\\uparrow '),
  item('Down', '↓', '\\downarrow '),
];

const GREEK_LETTERS: Array<[string, string]> = [
  ['alpha', 'α'],
  ['beta', 'β'],
  ['gamma', 'γ'],
  ['delta', 'δ'],
  ['epsilon', 'ε'],
  ['zeta', 'ζ'],
  ['eta', 'η'],
  ['theta', 'θ'],
  ['iota', 'ι'],
  ['kappa', 'κ'],
  ['lambda', 'λ'],
  ['mu', 'μ'],
  ['nu', 'ν'],
  ['xi', 'ξ'],
  ['pi', 'π'],
  ['rho', 'ρ'],
  ['sigma', 'σ'],
  ['tau', 'τ'],
  ['upsilon', 'υ'],
  ['phi', 'φ'],
  ['chi', 'χ'],
  ['psi', 'ψ'],
  ['omega', 'ω'],
  ['Gamma', 'Γ'],
  ['Delta', 'Δ'],
  ['Theta', 'Θ'],
  ['Lambda', 'Λ'],
  ['Xi', 'Ξ'],
  ['Pi', 'Π'],
  ['Sigma', 'Σ'],
  ['Phi', 'Φ'],
  ['Psi', 'Ψ'],
  ['Omega', 'Ω'],
];

const SCIENCE: PaletteItem[] = [
  item('Reversible reaction', '⇌', '\\rightleftharpoons '),
  item('Arrow with condition', '→ᵀ', '\\xrightarrow{\\Delta} '),
  item('Gas given off', '↑', '\\uparrow '),
  item('Precipitate', '↓', '\\downarrow '),
  wrapping('Formula (subscript)', 'H₂O', (x) => `\\mathrm{${x}}_{2}`),
  item('Ion charge', 'Ca²⁺', '\\mathrm{Ca}^{2+}'),
  item('Speed unit', 'm s⁻¹', '\\mathrm{m\\,s^{-1}}'),
  item('Acceleration unit', 'm s⁻²', '\\mathrm{m\\,s^{-2}}'),
  item('Density unit', 'kg m⁻³', '\\mathrm{kg\\,m^{-3}}'),
  item('Standard form', '×10ⁿ', '\\times 10^{n}'),
  item('Ohm', 'Ω', '\\Omega '),
  item('Micro', 'μ', '\\mu '),
  item('Angstrom', 'Å', '\\mathring{A} '),
  item('h-bar', 'ℏ', '\\hbar '),
  item('Change in', 'Δ', '\\Delta '),
  item('Degrees Celsius', '°C', '^{\\circ}\\mathrm{C}'),
];

/** The items of each tab; the matrix tab has a builder instead. */
export const PALETTES: Readonly<Record<PaletteTabId, readonly PaletteItem[]>> = {
  structures: STRUCTURES,
  matrix: [],
  logic: LOGIC,
  sets: SETS,
  relations: RELATIONS,
  greek: GREEK_LETTERS.map(([name, letter]) => item(name, letter, `\\${name} `)),
  science: SCIENCE,
};

/** A palette button's tooltip. */
export function paletteTitle(entry: PaletteItem): string {
  return entry.wrap ? `${entry.label} (wraps selected text)` : entry.label;
}
