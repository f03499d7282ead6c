import { useNavigate } from 'react-router-dom';
import { SplitScreen, type SectionTab } from '@/core/app/frames/SplitScreen';

export interface LinkTab extends Omit<SectionTab, 'onClick'> {
  /** Where the tab leads. */
  to: string;
}

/** A structure section's frame: its header and tabs that each lead to a path. */
export function SectionFrame({ header, tabs }: { header: string; tabs: readonly LinkTab[] }) {
  const navigate = useNavigate();
  return <SplitScreen header={header} navs={tabs.map(({ to, ...tab }) => ({ ...tab, onClick: () => navigate(to) }))} />;
}
