import type { ReactNode } from 'react';
import { FormContainer } from './FormContainer';

export interface InputContainerProps {
  showInput?: boolean;
  children?: ReactNode;
}

/** The overlay for a screen's inline input dialogs: the same overlay as `FormContainer`, under the name the screens use. */
export function InputContainer({ showInput = false, children }: InputContainerProps) {
  return <FormContainer showForm={showInput}>{children}</FormContainer>;
}
