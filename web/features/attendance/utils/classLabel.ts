interface SectionLike {
  section?: unknown;
  className?: unknown;
  class?: { name?: unknown } | null;
}

/** "JSS 1 Section A": the class name and the section; "This class" while the section is unknown. */
export function classLabel(section: SectionLike | null | undefined): string {
  if (!section) return 'This class';
  const name = section.class?.name ?? section.className;
  return [typeof name === 'string' ? name : '', `Section ${String(section.section ?? '')}`].filter(Boolean).join(' ');
}
