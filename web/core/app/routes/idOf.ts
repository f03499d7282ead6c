/** The id of a reference that may be an object with an id or the id itself. */
export function idOf(reference: unknown): string | null {
  if (reference && typeof reference === 'object') {
    const id = (reference as { id?: unknown }).id;
    return id == null || id === '' ? null : String(id);
  }
  return reference == null || reference === '' ? null : String(reference);
}
