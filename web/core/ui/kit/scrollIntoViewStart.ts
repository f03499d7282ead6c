/**
 * Scrolls an element to the top of its view: smoothly, unless the user asked their system for less
 * motion, who gets the jump at once (a long glide down a page of charts is exactly what that
 * setting is for).
 */
export function scrollIntoViewStart(element: Element | null | undefined): void {
  const lessMotion = typeof matchMedia === 'function' && matchMedia('(prefers-reduced-motion: reduce)').matches;
  element?.scrollIntoView?.({ behavior: lessMotion ? 'auto' : 'smooth', block: 'start' });
}
