/**
 * The one HTML escaper of the page: every document written as text (printed pages, formula markup)
 * puts its values through it, so a name such as `<b>Ann</b>` shows as written and can never add
 * markup or script.
 */

const ENTITIES: Readonly<Record<string, string>> = {
  '&': '&amp;',
  '<': '&lt;',
  '>': '&gt;',
  '"': '&quot;',
  // Not needed between tags or in double quotes, but a value may land in a single-quoted attribute.
  "'": '&#39;',
};

/**
 * The text of `value` (empty for null and undefined) with &, <, >, " and ' replaced by their
 * character references, safe between tags and inside quoted attribute values.
 */
export function escapeHtml(value: unknown): string {
  if (value === null || value === undefined) return '';
  return String(value).replace(/[&<>"']/g, (c) => ENTITIES[c]);
}
