import { Nav, NavContainer, NavDivider } from './Nav';
import type { NavEntry } from './navigation';

/** A role's sidebar navigation from its entries. */
export function RoleNav({ entries }: { entries: readonly NavEntry[] }) {
  return (
    <NavContainer>
      {entries.map((entry, index) =>
        entry === 'divider' ? (
          <NavDivider key={`divider-${index}`} />
        ) : (
          <Nav key={entry.text} to={entry.to} path={entry.path} text={entry.text} />
        ),
      )}
    </NavContainer>
  );
}
