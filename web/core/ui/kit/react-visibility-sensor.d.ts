declare module 'react-visibility-sensor' {
  import type { ComponentType, ReactNode } from 'react';

  export interface VisibilitySensorProps {
    active?: boolean;
    partialVisibility?: boolean;
    delayedCall?: boolean;
    onChange?: (isVisible: boolean) => void;
    children?: ReactNode | ((state: { isVisible: boolean }) => ReactNode);
  }

  const VisibilitySensor: ComponentType<VisibilitySensorProps>;
  export default VisibilitySensor;
}
