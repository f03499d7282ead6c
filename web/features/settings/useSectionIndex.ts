import { useRef, useState } from 'react';
import { scrollIntoViewStart } from '@/core/ui/kit/scrollIntoViewStart';

/**
 * The state behind a settings page's side index: which section it marks, and the section cards it
 * scrolls to. Each card takes `anchor(id)` as its ref; `pick(id)` marks the section and scrolls to it.
 *
 * @param first the section marked before the user picks one.
 */
export function useSectionIndex(first: string) {
  const [active, setActive] = useState(first);
  const anchors = useRef(new Map<string, HTMLElement | null>());
  return {
    active,
    pick: (id: string) => {
      setActive(id);
      scrollIntoViewStart(anchors.current.get(id));
    },
    anchor: (id: string) => (el: HTMLElement | null) => void anchors.current.set(id, el),
  };
}
