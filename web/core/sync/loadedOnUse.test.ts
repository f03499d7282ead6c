import { describe, expect, it, vi } from 'vitest';
import { loadedOnUse } from './loadedOnUse';

describe('loadedOnUse', () => {
  it('loads once, tells its listeners, and tries again after a failed load', async () => {
    const load = vi
      .fn<() => Promise<string>>()
      .mockRejectedValueOnce(new Error('chunk missing'))
      .mockResolvedValue('module');
    const holder = loadedOnUse(load);
    const listener = vi.fn();
    holder.subscribe(listener);

    await expect(holder.load()).rejects.toThrow('chunk missing');
    expect(holder.current()).toBeNull();
    expect(listener).not.toHaveBeenCalled();

    await expect(Promise.all([holder.load(), holder.load()])).resolves.toEqual(['module', 'module']);
    expect(holder.current()).toBe('module');
    expect(listener).toHaveBeenCalledTimes(1);
    await holder.load();
    expect(load).toHaveBeenCalledTimes(2);
  });
});
