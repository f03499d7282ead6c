/**
 * What the draft's save sends of an editor's value: a deep copy without any key named "id" or
 * "__typename", in objects and inside lists, since the server gives list items their ids and the
 * client's type names are no part of an input.
 */
export function toContentInput<T>(value: T): T {
  if (Array.isArray(value)) return value.map((item) => toContentInput(item)) as T;
  if (value !== null && typeof value === 'object') {
    return Object.fromEntries(
      Object.entries(value)
        .filter(([key]) => key !== 'id' && key !== '__typename')
        .map(([key, item]) => [key, toContentInput(item)]),
    ) as T;
  }
  return value;
}
