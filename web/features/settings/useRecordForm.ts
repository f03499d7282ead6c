import { useEffect, useRef, useState } from 'react';

type Obj = Record<string, unknown>;

const isPlainObject = (value: unknown): value is Obj => {
  if (!value || typeof value !== 'object' || Array.isArray(value)) return false;
  const proto = Object.getPrototypeOf(value);
  return proto === Object.prototype || proto === null;
};

/** Structural equality of form values: plain objects and lists by content, the rest by identity. */
function sameValue(a: unknown, b: unknown): boolean {
  if (Object.is(a, b)) return true;
  if (Array.isArray(a) && Array.isArray(b)) return a.length === b.length && a.every((v, i) => sameValue(v, b[i]));
  if (isPlainObject(a) && isPlainObject(b)) {
    const keys = Object.keys(a);
    return keys.length === Object.keys(b).length && keys.every((k) => Object.hasOwn(b, k) && sameValue(a[k], b[k]));
  }
  return false;
}

/**
 * The user's changes carried onto a newer copy of the record. `base` is the
 * form as built from the copy the form last took: a field that still equals
 * it is untouched and takes `next`; a changed one keeps the user's value.
 * Nested objects are merged field by field; a list is one value.
 */
function rebase(form: unknown, base: unknown, next: unknown): unknown {
  if (sameValue(form, base)) return next;
  if (!isPlainObject(form) || !isPlainObject(base) || !isPlainObject(next)) return form;
  const out: Obj = {};
  for (const key of new Set([...Object.keys(form), ...Object.keys(next), ...Object.keys(base)])) {
    const value = rebase(form[key], base[key], next[key]);
    if (value !== undefined) out[key] = value;
  }
  return out;
}

/**
 * A section's form over a record of the state store. It starts from the
 * record; when the record had not yet arrived (no id) it takes all of the
 * record's values once they come. After that every later copy of the record
 * (a sync, an offline picture's key replaced by its link, the section's own
 * saved answer) updates the fields the user has not changed, and leaves the
 * ones being edited alone. Once the user's values are saved the record holds
 * them, so those fields follow the record again.
 */
export function useRecordForm<R extends { id?: unknown }, F>(record: R, build: (record: R) => F) {
  const [form, setForm] = useState<F>(() => build(record));
  const taken = useRef<{ record: R; built: F } | null>(record?.id ? { record, built: form } : null);
  const buildRef = useRef(build);
  buildRef.current = build;
  useEffect(() => {
    // A record without an id has not arrived (or was just emptied at sign-out): nothing to take.
    if (!record?.id || taken.current?.record === record) return;
    const next = buildRef.current(record);
    const previous = taken.current;
    taken.current = { record, built: next };
    if (!previous) return setForm(next);
    // A new copy with nothing new for this form (another section's save) must not re-render it.
    if (sameValue(previous.built, next)) return;
    setForm((current) => {
      const merged = rebase(current, previous.built, next) as F;
      return sameValue(merged, current) ? current : merged;
    });
  }, [record]);
  return [form, setForm] as const;
}
