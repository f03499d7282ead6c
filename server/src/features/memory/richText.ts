import sanitize from 'sanitize-html';

/**
 * What the server keeps of rich text a person wrote: the rich-text editor's own markup (text
 * formatting, lists, headings, tables, links, pictures and formulas kept as `data-latex`), nothing
 * that runs or restyles a page. The page sanitises again when it shows the text.
 */
const KEPT: sanitize.IOptions = {
  allowedTags: [...sanitize.defaults.allowedTags, 'img', 'span', 'div', 'h1', 'h2', 'u', 's', 'sub', 'sup', 'mark'],
  allowedAttributes: {
    a: ['href', 'target', 'rel'],
    img: ['src', 'alt', 'width', 'height'],
    '*': ['data-type', 'data-latex', 'colspan', 'rowspan'],
  },
  allowedSchemes: ['http', 'https', 'mailto', 'tel'],
  allowedSchemesByTag: { img: ['http', 'https', 'data'] },
  disallowedTagsMode: 'discard',
};

export function sanitizeRichText(html: string): string {
  return sanitize(html, KEPT);
}

const ENTITIES: Record<string, string> = { amp: '&', lt: '<', gt: '>', quot: '"', '#39': "'", nbsp: ' ' };

/** The text of rich text, its blanks collapsed: for excerpts and searching. */
export function plainText(html: string): string {
  return sanitize(html.replace(/<(\/p|br|\/li|\/h\d|\/div)\b[^>]*>/gi, ' $&'), {
    allowedTags: [],
    allowedAttributes: {},
  })
    .replace(/&(amp|lt|gt|quot|#39|nbsp);/g, (_, name: string) => ENTITIES[name])
    .replace(/\s+/g, ' ')
    .trim();
}
