import { useEffect, useRef, useState } from 'react';

/**
 * A section's form over a record of the state store. It starts from the
 * record; when the record had not yet arrived (no id) it takes the record's
 * values once they come, and after that keeps what the user types: later
 * copies of the record (a sync) do not overwrite it.
 */
export function useRecordForm<R extends { id?: unknown }, F>(record: R, build: (record: R) => F) {
  const [form, setForm] = useState<F>(() => build(record));
  const filled = useRef(Boolean(record?.id));
  const buildRef = useRef(build);
  buildRef.current = build;
  useEffect(() => {
    if (filled.current || !record?.id) return;
    filled.current = true;
    setForm(buildRef.current(record));
  }, [record]);
  return [form, setForm] as const;
}
