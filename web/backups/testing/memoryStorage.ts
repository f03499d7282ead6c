/** A `Storage` kept in memory, for tests that need a local storage of their own. */
export function memoryStorage(initial: Record<string, string> = {}): Storage {
  const data = new Map(Object.entries(initial));
  return {
    get length() {
      return data.size;
    },
    clear: () => data.clear(),
    getItem: (key) => data.get(key) ?? null,
    key: (index) => [...data.keys()][index] ?? null,
    removeItem: (key) => void data.delete(key),
    setItem: (key, value) => void data.set(key, String(value)),
  };
}

export const ADMIN_ID = '65f1c0ffee00112233445566';
export const TEACHER_ID = '65f1c0ffee0011223344aaaa';
export const STAFF_ID = '65f1c0ffee0011223344bbbb';

export function session(type: string, id: string): string {
  return JSON.stringify({ id, name: 'Tester', type });
}
