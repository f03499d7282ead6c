/**
 * Clean-up of HTML pasted from Word or Google Docs: what the editor can hold stays (text, real
 * lists, emphasis, colours, alignment, meaningful sizes, pictures with usable addresses); Office's
 * conditional comments, marker spans, namespaced elements, layout attributes and default styles go.
 * Pure apart from the browser's HTML parser.
 */

export interface CleanedPaste {
  html: string;
  /** Pictures or drawings that could not come across (local files, embedded objects, shapes). */
  droppedImages: number;
}

/** A marker made only of these (and white space) is a bullet. */
const BULLET_ONLY = /^[\s·•§o▪■□◦●○\-–—*➢➤✓✔Ø]*$/;
/** "1.", "(a)", "iv)", "AB." … */
const ORDERED_MARKER = /^\(?(?:\d+|[a-z]{1,2}|[ivxlcdm]+)[.)]/i;
const WORD_LIST_STYLE = /mso-list:\s*l\d+\s+level(\d+)/i;
const MARKER_SPAN_STYLE = /mso-list:\s*Ignore/i;

const KEPT_PROPERTIES = new Set([
  'color',
  'background-color',
  'font-weight',
  'font-style',
  'text-decoration',
  'text-decoration-line',
  'text-align',
  'font-size',
  'vertical-align',
]);

const REMOVED_ATTRIBUTES = [
  'class',
  'lang',
  'width',
  'height',
  'border',
  'cellspacing',
  'cellpadding',
  'valign',
  'nowrap',
  'align',
  'id',
  'dir',
  'face',
  'size',
];

/** Values that only restate the default, per property. */
const DEFAULT_VALUES: Record<string, RegExp> = {
  color: /^(windowtext|auto|black|#000000|#000|rgb\(0,\s*0,\s*0\)|inherit|initial)$/i,
  'background-color': /^(transparent|white|#fff|#ffffff|window|none)$/i,
  'font-weight': /^(normal|400)$/i,
  'font-style': /^normal$/i,
  'text-decoration': /^none$/i,
};

/** A value that loads something or runs an old IE expression has no place in stored text. */
const ACTIVE_VALUE = /url\s*\(|expression\s*\(/i;

/** Body-size text (10 to 12.5 points) carries no meaning of its own. */
function fontSize(value: string): string | null {
  const match = /^(\d+(?:\.\d+)?|\.\d+)(pt|px)$/i.exec(value);
  if (!match) return null;
  const points = match[2].toLowerCase() === 'px' ? Number(match[1]) * 0.75 : Number(match[1]);
  if (points >= 10 && points <= 12.5) return null;
  return `${Math.round(4 * points) / 3}px`;
}

/** Keeps only the declarations of a pasted `style` that the editor can hold and that say something. */
export function filterPastedStyle(style: string, tagName: string): string {
  const tag = tagName.toLowerCase();
  const kept: string[] = [];
  for (const part of style.split(';')) {
    const colon = part.indexOf(':');
    if (colon < 0) continue;
    let property = part.slice(0, colon).trim().toLowerCase();
    let value = part
      .slice(colon + 1)
      .replace(/!important/gi, '')
      .trim();
    if (!property || !value || ACTIVE_VALUE.test(value)) continue;
    if (property === 'background' || property === 'mso-highlight') property = 'background-color';
    if (!KEPT_PROPERTIES.has(property)) continue;
    if (DEFAULT_VALUES[property]?.test(value)) continue;
    if (property === 'text-align' && tag !== 'p' && /^(left|start|justify)$/i.test(value)) continue;
    if (property === 'font-size') {
      const size = fontSize(value);
      if (!size) continue;
      value = size;
    }
    kept.push(`${property}: ${value}`);
  }
  return kept.join('; ');
}

/** Word's conditional comments: hidden blocks go, revealed list markers become findable comments. */
function stripConditionals(html: string): string {
  return html
    .replace(/<!--\[if [\s\S]*?<!\[endif\]-->/gi, '')
    .replace(/<!\[if !supportLists\]>/gi, '<!--[if !supportLists]-->')
    .replace(/<!\[if [\s\S]*?\]>/gi, '')
    .replace(/<!\[endif\]>/gi, '<!--[endif]-->');
}

function unwrap(element: Element): void {
  element.replaceWith(...Array.from(element.childNodes));
}

function listLevel(node: Node): number | null {
  if (node.nodeType !== Node.ELEMENT_NODE || (node as Element).localName !== 'p') return null;
  const element = node as Element;
  const match = WORD_LIST_STYLE.exec(element.getAttribute('style') ?? '');
  if (match) return Number(match[1]);
  return /MsoList/.test(element.getAttribute('class') ?? '') ? 1 : null;
}

function comments(root: Node): Comment[] {
  const walker = root.ownerDocument!.createTreeWalker(root, NodeFilter.SHOW_COMMENT);
  const found: Comment[] = [];
  while (walker.nextNode()) found.push(walker.currentNode as Comment);
  return found;
}

/** Takes the typed marker ("1.", "·", "a)") out of a Word list paragraph and answers its text. */
function takeMarker(paragraph: Element): string {
  const span = Array.from(paragraph.querySelectorAll('span')).find((s) =>
    MARKER_SPAN_STYLE.test(s.getAttribute('style') ?? ''),
  );
  if (span) {
    const text = span.textContent ?? '';
    span.remove();
    return text;
  }
  const all = comments(paragraph);
  const start = all.findIndex((c) => c.data === '[if !supportLists]');
  const end = start < 0 ? -1 : all.findIndex((c, i) => i > start && c.data.includes('endif'));
  if (end < 0) return '';
  const range = paragraph.ownerDocument.createRange();
  range.setStartAfter(all[start]);
  range.setEndBefore(all[end]);
  const text = range.toString();
  range.deleteContents();
  all[start].remove();
  all[end].remove();
  return text;
}

function isOrdered(marker: string): boolean {
  return !BULLET_ONLY.test(marker) && ORDERED_MARKER.test(marker);
}

interface OpenList {
  level: number;
  element: HTMLElement;
  ordered: boolean;
}

/** Turns one run of Word list paragraphs into nested ol/ul lists in its place. */
function rebuildRun(run: Element[]): void {
  const doc = run[0].ownerDocument;
  const container = doc.createElement('div');
  run[0].before(container);
  const open: OpenList[] = [];
  for (const paragraph of run) {
    const level = listLevel(paragraph)!;
    const ordered = isOrdered(
      takeMarker(paragraph)
        .replace(/\u00a0/g, ' ')
        .trim(),
    );
    while (open.length && open[open.length - 1].level > level) open.pop();
    const innermost = open[open.length - 1];
    if (innermost && innermost.level === level && innermost.ordered !== ordered) open.pop();
    const current = open[open.length - 1];
    if (!current || current.level < level) {
      const list = doc.createElement(ordered ? 'ol' : 'ul');
      if (current) {
        let item = current.element.lastElementChild;
        if (!item) item = current.element.appendChild(doc.createElement('li'));
        item.appendChild(list);
      } else container.appendChild(list);
      open.push({ level, element: list, ordered });
    }
    const item = doc.createElement('li');
    const p = item.appendChild(doc.createElement('p'));
    p.append(...Array.from(paragraph.childNodes));
    const style = filterPastedStyle(paragraph.getAttribute('style') ?? '', 'p');
    if (style) p.setAttribute('style', style);
    open[open.length - 1].element.appendChild(item);
    paragraph.remove();
  }
  unwrap(container);
}

function rebuildWordLists(body: HTMLElement): void {
  const taken = new Set<Node>();
  for (const paragraph of Array.from(body.querySelectorAll('p'))) {
    if (taken.has(paragraph) || listLevel(paragraph) === null) continue;
    const run: Element[] = [paragraph];
    for (let next = paragraph.nextSibling; next; next = next.nextSibling) {
      if (next.nodeType === Node.COMMENT_NODE) continue;
      if (next.nodeType === Node.TEXT_NODE && !(next.textContent ?? '').trim()) continue;
      if (listLevel(next) === null) break;
      run.push(next as Element);
    }
    run.forEach((p) => taken.add(p));
    rebuildRun(run);
  }
}

/** A picture address that means nothing on another computer, or after the paste. */
function unusableSource(src: string | null): boolean {
  const value = (src ?? '').trim();
  return !value || /^(file:|cid:|blob:)/i.test(value) || /^[a-z]:\\/i.test(value);
}

/** Cleans HTML pasted from Word or Google Docs; counts the pictures that could not come along. */
export function cleanOfficePaste(html: string): CleanedPaste {
  if (typeof DOMParser === 'undefined') return { html, droppedImages: 0 };
  const doc = new DOMParser().parseFromString(stripConditionals(html), 'text/html');
  const body = doc.body;
  let droppedImages = 0;

  doc.querySelectorAll('style, meta, link, title, xml, script').forEach((e) => e.remove());
  body.querySelectorAll('b[id^="docs-internal-guid"]').forEach(unwrap);

  rebuildWordLists(body);
  comments(body).forEach((c) => c.remove());

  for (const img of Array.from(body.querySelectorAll('img'))) {
    if (!unusableSource(img.getAttribute('src'))) continue;
    img.remove();
    droppedImages += 1;
  }

  for (const element of Array.from(body.querySelectorAll('*'))) {
    const name = element.localName.toLowerCase();
    if (!name.includes(':') || !body.contains(element)) continue;
    if (name.startsWith('v:') || name.startsWith('w:')) {
      if (name === 'v:shape') droppedImages += 1;
      element.remove();
    } else if (name === 'o:p') {
      const text = element.textContent ?? '';
      if (text.trim()) element.replaceWith(doc.createTextNode(text));
      else element.remove();
    } else unwrap(element);
  }

  for (const element of Array.from(body.querySelectorAll('*'))) {
    let style = element.hasAttribute('style')
      ? filterPastedStyle(element.getAttribute('style') ?? '', element.localName)
      : '';
    const align = (element.getAttribute('align') ?? '').toLowerCase();
    if (['center', 'right', 'justify'].includes(align) && !/text-align/i.test(style)) {
      style = style ? `${style}; text-align: ${align}` : `text-align: ${align}`;
    }
    if (style) element.setAttribute('style', style);
    else element.removeAttribute('style');
    REMOVED_ATTRIBUTES.forEach((attribute) => element.removeAttribute(attribute));
  }

  for (const element of Array.from(body.querySelectorAll('span, font'))) {
    if (element.attributes.length === 0) unwrap(element);
  }

  return { html: body.innerHTML, droppedImages };
}
